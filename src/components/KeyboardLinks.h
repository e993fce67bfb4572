#pragma once

class QLabel;

namespace components {

// Lets the keyboard reach the links of a rich-text label: Tab and Shift-Tab
// move from link to link (and on to the next control after the last one),
// the focused link is marked in the accent colour, and Return or Space opens
// it as a click would.
void makeLinksReachableByKeyboard(QLabel& label);

} // namespace components
