#pragma once
void load_file();
void load_default();
