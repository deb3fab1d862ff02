#pragma once
// The hover look every menu button shares: a button with a two-frame sheet shows frame 1 while
// the mouse is over it (Entered, Inside) and frame 0 otherwise (Left, Outside). The frame is set
// from the state each call rather than stepped on Entered and Left, because a button can go from
// Entered straight to Outside, and a hidden page's button keeps a stale state while its sheet is
// put back to frame 0; stepping would then leave it lit with the mouse away.

class GUIBase;

// Nothing for an element that is not a button or has no sheet of two or more frames.
void ShowButtonHover(GUIBase* element);

// The click every menu button shares: the left button went down in this frame with the mouse
// over the button now. The button's state lags a frame (the GUI updates after the menus run), so
// it would lose a quick click or give it to the button just left.
bool ButtonClicked(const GUIBase* element);
