/*
 * The FreeType modules the page's fonts need, in place of FreeType's list of all of them: the
 * fonts are TrueType (DejaVu), read by the sfnt and truetype modules, hinted by the auto-hinter
 * (the page's cut-down fonts carry no hinting programs of their own) and drawn anti-aliased by
 * the smooth renderer (SDL2_ttf's blended text). The other modules' code is then never
 * referenced, so the page's linker leaves it out.
 */
FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
