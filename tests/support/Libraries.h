#pragma once

// Gives the installation a white list of that many made-up files, as if a scan had found them.
void FillLibrary(int files);
