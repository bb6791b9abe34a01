// ALSA's library writes its own lines to standard error when it finds no
// card (eight of them, before SDL can say so in one); the card's opening
// says it once, in its own words.
#pragma once

// Gives libasound, where it is installed, a message handler that says
// nothing. SDL loads the same library later and keeps the handler.
void quiet_alsa_messages();
