// OrvexSkyrel: the main program.
#include "ui/app/WinMain.h"

int main(int argc, char** argv) { return Programa_Skyrel(argc, argv); }
