# Results are compared to the last bit: no fused multiply-add, no fast-math, x87 never used.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(RADECP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
