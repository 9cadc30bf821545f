#include "Unit1.h"

using namespace vexlor;

int main() { return ProgramEntry(); }
