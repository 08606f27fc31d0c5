/* Linked into every program of a sanitizer tree: libraries are never unloaded. The GL driver is unloaded
 * when its display closes, and what it still holds then is only reachable from its own data, which is
 * gone: the leak check would report it as lost, at an address it can no longer name. */
int dlclose(void* handle);

int dlclose(void* handle) {
    (void)handle;
    return 0;
}
