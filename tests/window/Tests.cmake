# The window backend's tests open a real window, so they run under their own X server
# (xvfb-run) when it is installed and on SDL's off-screen driver otherwise; sound goes to SDL's
# silent driver. One ctest entry runs the whole program, never beside the drawing tests.
add_dependencies(window_tests sundae)  # the level test also runs the built program
find_program(SUNDAE_XVFB_RUN xvfb-run)
set(window_env "SDL_AUDIODRIVER=dummy")
if(SUNDAE_XVFB_RUN)
  add_test(NAME window_tests COMMAND ${SUNDAE_XVFB_RUN} -a -s "-screen 0 1080x1920x24" $<TARGET_FILE:window_tests>)
else()
  add_test(NAME window_tests COMMAND $<TARGET_FILE:window_tests>)
  list(APPEND window_env "SDL_VIDEODRIVER=offscreen")
endif()
set_tests_properties(window_tests PROPERTIES LABELS "window;render" TIMEOUT 900 RESOURCE_LOCK display ENVIRONMENT "${window_env}")
