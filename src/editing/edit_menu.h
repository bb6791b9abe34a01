/*
 * Declares the edit menu's loop and two commands it dispatches to.
 */
#pragma once
void edit_wave();
void new_wave();
void free_form();
