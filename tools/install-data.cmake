# Copies the shipped data into the application folder. Profiles are
# refreshed on every build; Preferences.ini only when it is missing, so the
# user's own preferences in a built folder survive a rebuild.
file(MAKE_DIRECTORY ${DST})
file(COPY ${SRC}/Profiles DESTINATION ${DST})
file(GLOB items RELATIVE ${SRC} ${SRC}/*)
foreach(item ${items})
  if(item STREQUAL "Profiles")
    continue()
  endif()
  if(item STREQUAL "Preferences.ini" AND EXISTS ${DST}/${item})
    continue()
  endif()
  file(COPY ${SRC}/${item} DESTINATION ${DST})
endforeach()
