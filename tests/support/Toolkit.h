#pragma once

#include <map>
#include <string>

// Sets the UI engine up in this process as start-up and the main window do: the context, the
// dispatcher on this thread, a root object with the theme. Only the first call does anything.
void StartToolkit();

// The engine's elements and other objects that have not been freed.
int CountLiveEngineObjects();

// What a window that has come and gone may have left behind: kernel handles, GDI objects, this
// thread's windows and live engine objects, by name.
std::map<std::string, int> TakeWindowStock();
