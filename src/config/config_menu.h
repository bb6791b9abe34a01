/*
 * Runs the configuration panel until "Quit", then calls for the save.
 */
#pragma once
void configure();
