#pragma once
void error_handler();   // the disk critical-error hook: fails the DOS call
