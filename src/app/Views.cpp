#include "app/Views.h"

#include "ui/controls/PlexaContext.h"

void RegisterViews() {}
