#pragma once
// Fills a rectangle, both corners included, in one colour.
void fill_area(int left, int top, int right, int bottom, int color);
