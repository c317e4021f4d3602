# cmake -DTEMPLATE=file.in -DOUTPUT=file -DTEXTS=NAME=path|NAME=path -P EmbedTexts.cmake
#
# Writes TEMPLATE to OUTPUT with each @NAME@ replaced by the text of its file.
file(READ ${TEMPLATE} content)
string(REPLACE "|" ";" TEXTS "${TEXTS}")
foreach(text IN LISTS TEXTS)
    string(REGEX MATCH "^([^=]+)=(.*)$" matched ${text})
    file(READ ${CMAKE_MATCH_2} value)
    string(REPLACE "@${CMAKE_MATCH_1}@" "${value}" content "${content}")
endforeach()
file(WRITE ${OUTPUT}.new "${content}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
