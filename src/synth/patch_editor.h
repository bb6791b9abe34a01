#pragma once
void math();   // the patch editor screen
