// The Help menu: the readme, the donation page and the credits.
#include "Form1.h"

void Form1::MnuHelp_Click() {}
void Form1::MnuDonate_Click() {}
void Form1::MnuAbout_Click() {}
