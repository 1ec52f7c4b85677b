/* A module with no resources of its own: the extraction tests copy it and give each copy the
   package resources a case needs. */
__declspec(dllexport) int PayloadTestModule(void) { return 1; }
