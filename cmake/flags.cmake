# Results are compared to the last bit: no fused multiply-add (-ffp-contract=off) and no
# optimisation that changes floating-point results.
add_compile_options(-Wall -Wextra -ffp-contract=off)
if(RADECP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
