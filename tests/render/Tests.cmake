# The window's tests draw with OpenGL in a real window, so they run under their own X server
# (xvfb-run) when it is installed and on SDL's off-screen driver otherwise; sound goes to SDL's
# silent driver. One ctest entry runs the whole program; it never runs beside the window's tests,
# whose X server could take the same display number.
find_program(SUNDAE_XVFB_RUN xvfb-run)
set(render_env "SDL_AUDIODRIVER=dummy")
if(SUNDAE_XVFB_RUN)
  # Wide enough for the landscape window of the screen-reading test.
  add_test(NAME render_tests COMMAND ${SUNDAE_XVFB_RUN} -a -s "-screen 0 1920x1920x24" $<TARGET_FILE:render_tests>)
else()
  add_test(NAME render_tests COMMAND $<TARGET_FILE:render_tests>)
  list(APPEND render_env "SDL_VIDEODRIVER=offscreen")
endif()
set_tests_properties(render_tests PROPERTIES LABELS render TIMEOUT 900 RESOURCE_LOCK display ENVIRONMENT "${render_env}")
