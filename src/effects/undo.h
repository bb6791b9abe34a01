/*
 * Call revert_wave() before changing the sample; undo() restores that state.
 */
#pragma once
void revert_wave();
void undo();
