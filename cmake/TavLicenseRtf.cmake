# tav_license_rtf(<html> <rtf>): the legal text as rich text for the
# installer's licence page, which shows RTF (or plain text) but would show
# HTML as its source. Only the HTML the legal text uses: headings,
# paragraphs, line breaks, links (their text) and four named characters.
function(tav_license_rtf html rtf)
  file(READ ${html} text)
  string(REGEX REPLACE ".*<body>" "" text "${text}")
  string(REGEX REPLACE "</body>.*" "" text "${text}")
  # RTF takes a line end for nothing: the HTML's are spaces.
  string(REGEX REPLACE "[\r\n\t ]+" " " text "${text}")
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "{" "\\{" text "${text}")
  string(REPLACE "}" "\\}" text "${text}")
  string(REGEX REPLACE " *<h1>([^<]*)</h1> *" "{\\\\b\\\\fs28 \\1}\\\\par\n" text "${text}")
  string(REGEX REPLACE " *<h2>([^<]*)</h2> *" "{\\\\b\\\\fs22 \\1}\\\\par\n" text "${text}")
  string(REGEX REPLACE " *<br> *" "\\\\line\n" text "${text}")
  string(REGEX REPLACE " *</p> *" "\\\\par\n" text "${text}")
  string(REGEX REPLACE "<[^>]*>" "" text "${text}")
  string(REPLACE "&copy;" "\\u169?" text "${text}")
  string(REPLACE "&ldquo;" "\\u8220?" text "${text}")
  string(REPLACE "&rdquo;" "\\u8221?" text "${text}")
  string(REPLACE "&middot;" "\\u183?" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  if(text MATCHES "&[a-z]+;")
    message(FATAL_ERROR "${html}: ${CMAKE_MATCH_0} has no rich-text form in tav_license_rtf")
  endif()
  # sa100: the space after each paragraph that HTML gives it.
  file(WRITE ${rtf} "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Segoe UI;}}\\fs18\\sa100\n${text}}\n")
endfunction()
