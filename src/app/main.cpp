/*
 * Passes the command line to RunApp and returns its result as exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) { return wildmend::RunApp(argc, argv); }
