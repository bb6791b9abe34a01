#pragma once
// Fills a rectangle, both corners included, in one colour.
void paint_bar(int left, int top, int right, int bottom, int color);
