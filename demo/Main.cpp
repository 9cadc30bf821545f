#include "Unit1.h"

int main() { return ProgramEntry(); }
