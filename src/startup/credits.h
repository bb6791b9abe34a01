/*
 * Declares the two ways out of a run; both finish in dos::exit.
 */
#pragma once
[[noreturn]] void closing_credits();
[[noreturn]] void split_man();
