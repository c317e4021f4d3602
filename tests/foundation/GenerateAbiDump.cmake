# Writes OUTPUT, a C program that prints the layout of every struct and the value of every string constant that the
# headers in INCLUDE declare, in the format of REFERENCE. The members to print are those the reference names, so a
# missing one fails to compile and an extra one shows in the sizes.
file(GLOB headers ${INCLUDE}/*.h)
file(STRINGS ${REFERENCE} reference_members REGEX "^  Ofx")

foreach(header IN LISTS headers)
    string(APPEND includes "#include \"${header}\"\n")
    file(READ ${header} text)

    string(REGEX MATCHALL "#define kOfx[A-Za-z0-9]+[ \\\n]+\"" constants "${text}")
    foreach(constant IN LISTS constants)
        string(REGEX MATCH "kOfx[A-Za-z0-9]+" name "${constant}")
        string(APPEND body "    printf(\"${name}=%s\\n\", ${name});\n")
    endforeach()

    string(REGEX MATCHALL "} Ofx[A-Za-z0-9]+" structs "${text}")
    list(TRANSFORM structs REPLACE "} " "")
    foreach(struct IN LISTS structs)
        string(APPEND body "    printf(\"struct ${struct} size=%zu\\n\", sizeof(${struct}));\n")
        foreach(line IN LISTS reference_members)
            if(line MATCHES "^  ${struct}\\.([A-Za-z0-9]+) ")
                string(APPEND body "    MEMBER(${struct}, ${CMAKE_MATCH_1});\n")
            endif()
        endforeach()
    endforeach()
endforeach()

file(WRITE ${OUTPUT} "#include <stdio.h>
${includes}
#define MEMBER(S, m) printf(\"  \" #S \".\" #m \" offset=%zu size=%zu\\n\", offsetof(S, m), sizeof(((S*)0)->m))

int main(void) {
${body}    return 0;
}
")
