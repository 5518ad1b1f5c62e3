# cmake -DCHECKER=... -DQUANTILES=... -DCLASSES=... -DTEMPLATE=... -DOUTPUT=... -P
# shipped_calibration.cmake: the build's step that lets the library carry a calibration.
# The checker reads the two files as the library will and names the file and line of
# what it cannot use; only a calibration it accepts is written into OUTPUT from TEMPLATE.
execute_process(COMMAND ${CHECKER} ${QUANTILES} ${CLASSES} RESULT_VARIABLE refused)
if(NOT refused EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "the band's calibration cannot be carried by the library (above); "
                      "`make calibrate` writes it anew")
endif()
file(READ ${QUANTILES} capture_calibration_quantiles)
file(READ ${CLASSES} capture_calibration_classes)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
