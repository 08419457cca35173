// The program of a layer's link check (CMakeLists.txt, tvk_layer_*): it
// calls nothing; the link itself is the check.
int main() { return 0; }
