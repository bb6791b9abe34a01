// The colours menu of the configuration panel.
#pragma once

void colors_config();
void show_colors();   // paints the thirteen swatches in their current colours
