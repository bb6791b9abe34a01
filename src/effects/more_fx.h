/*
 * Opens the second effect menu until the user leaves it.
 */
#pragma once
void more_fx();
