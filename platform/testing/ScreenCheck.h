// Screen checks for tests: what a window looks like on a real screen. A
// window's visible controls must lie inside the window (and inside every
// frame they sit in), and no two may overlap; a child dialog drawn over
// controls of its frame (a prompt bar) may cover controls wholly with its
// own background, but one that covers a control in part is an overlap.
// Screenshots go to the test output folder for people to look at.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace screencheck
{
// What is wrong with the window's layout, one line per fault; empty when it
// is sound. The window should be shown (events processed) first.
std::vector<std::string> LayoutFaults(const QWidget* pWindow);

// Controls that say nothing or stand apart from what they belong to, one
// line each: a button, check or radio with neither text nor icon,
// and spin arrows that do not sit right beside an edit.
std::vector<std::string> ControlFaults(const QWidget* pWindow);

// Buttons whose text reads with less than 4.5:1 contrast on the button as
// drawn (icons left out), one line each.
std::vector<std::string> ContrastFaults(const QWidget* pWindow);
// The contrast ratio of two colours, 1 to 21.
double Contrast(unsigned rgbA, unsigned rgbB);

// Saves the window's picture as <test output folder>/screens/<name>.png and
// returns the path (empty when it could not be written).
std::string SaveScreenshot(QWidget* pWindow, const std::string& strName);

// True when what the screen shows of the window (what its repaints have
// drawn, piece by piece) is what a full repaint of it draws: nothing left
// from before a change, nothing of a change missing. Repaints asked for are
// drawn first.
bool ShowsAFullRepaint(QWidget* pWindow);

// The screen the system must fit, and room left for a window manager's frame.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;
// True when the window with a frame round it fits the screen.
bool FitsScreen(const QWidget* pWindow);

// Shows the window at its own size and lets the layout settle.
void Show(QWidget* pWindow);
} // namespace screencheck
