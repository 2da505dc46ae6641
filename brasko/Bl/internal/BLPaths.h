// Paths that the business logic builds from outside texts (a caller's settings or printout path,
// a file name from a database) are checked here before they are used.
#pragma once

// True when a step of the path (separated by "/" or "\") is "..".
bool BL_PathClimbs(const char* path);
