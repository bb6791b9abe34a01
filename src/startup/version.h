// The editor's name and version, as its title line and `zeb --version` give them.
#pragma once

#define ZEB_VERSION "ZEB 1.0"
