// Placeholder; the stand-in web server lands with the HTTP service.
int main() { return 0; }
