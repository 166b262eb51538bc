// The resource module of the engine. The engine loads it at start-up and keeps its handle as the
// module its resources come from; the program's pictures, texts and sounds are files of the data
// folder, so the module holds only its own name.

extern "C" __attribute__((visibility("default"))) const char* OrvexResources_Nombre()
{
    return "OrvexResources";
}
