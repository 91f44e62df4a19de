// zerulin: the role lookup window.
#include "app/qt/start_program.h"

int main(int argc, char** argv) { zerulin::StartProgram(argc, argv); }
