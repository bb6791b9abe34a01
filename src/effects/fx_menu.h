/*
 * Opens the FX menu and returns once it is left.
 */
#pragma once
void fx();
