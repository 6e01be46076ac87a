#pragma once

// When there is no account at all, creates "sysadmin" with every role. Its password is the one in
// MARVOLT_ADMIN_PASSWORD, or else a random one that is printed this once.
void CreateFirstAccount();
