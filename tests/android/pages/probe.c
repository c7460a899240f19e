/* A small shared library with code, read-only data and writable data: one LOAD segment each. */
static const char kText[] = "贴地飞球";
int probe_counter = 1;

int probe_value(int i) { return kText[i % (int)sizeof kText] + probe_counter++; }
