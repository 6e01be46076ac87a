// What an engine may offer beyond drawing windows. UI thread. Where it does not, the answer is null
// or false.
#pragma once

#include "ui/engine/Plexa.h"

// Initialises the proxy again, with another root.
void RebindUiProxy(IplexaRoot* root);

// By its position among the installed skins. True too without a proxy: there is nothing to change.
bool SelectSkin(int index);

// Nothing happens for an empty name.
void ChangeSkin(IPlexaSkinTarget* target, const CString& name);

// An empty image of the proxy's, and filling it from the skin storage or else from the file.
CComPtr<IPlexaImageObject> CreateImageObject(DWORD parameter);
bool LoadImageObject(const wchar_t* name, IPlexaImageObject& image);

// Whether the engine has rated this machine, and with its lowest level.
bool IsSlowMachine();

// Make named objects of the engine's two other kinds known to it.
void RegisterPictureObject(const wchar_t* name);
void RegisterBrushObject(const wchar_t* name);
