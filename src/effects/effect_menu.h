// The polling loop of the two effect menus: every pass with the left button
// down inside the menu's columns hands the row to the menu's own choice, so
// the items that do not wait for the release repeat while the button is held.
#pragma once

struct MenuFrame {
    int panel;         // the menu's messages() group
    int parent;        // the group shown again when it is left
    int left, right;   // the columns of its items
};

// Runs the menu until `choose` sets `quit`.
void effect_menu(const MenuFrame& menu, void (*choose)(int y, int& quit));
