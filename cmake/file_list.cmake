# zephyn_file_list(LIST_FILE FILES): writes the names in FILES to LIST_FILE, touching it only
# when they change. A file taken away from a folder changes no remaining file's time; a build
# step that lists this file among its inputs runs again all the same.
function(zephyn_file_list list_file files)
  string(REPLACE ";" "\n" listing "${files}")
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${listing}\n" @ONLY)
endfunction()
