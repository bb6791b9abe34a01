#pragma once
#include <string>

void load_file();                           // a file chosen in the file chooser
void load_named(const std::string& name);   // a file of the current directory, loaded the same way
void load_default();
