#pragma once

// Tells the control factory which view each name stands for. Once, before the first page is built.
void RegisterViews();
