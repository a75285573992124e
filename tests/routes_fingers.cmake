# Several fingers at once. Scripted moments that only two fingers reach, and
# for every scene the monkey can stay on, a short three-finger monkey run
# after which nothing may be held: no claimed touch, nothing a scene keeps
# for a finger, no loop sound.
if(NOT COMMAND wr_add_route)
  return()
endif()

# A finger lifted while the spa's page change keeps input off.
wr_add_route(fingers_spa_page_lock fingers_spa_page_lock.txt 1024x768
             ARGS --start 8 --seed 8
             EXPECT --scene Spa_Girl --nothing-held)

# Two fingers on the car tyres in one frame: each tyre opens once, and the
# level still finishes.
foreach(tyres one_tyre two_tyres)
  wr_add_route(fingers_tyre_${tyres} fingers_tyre_${tyres}.txt 1024x768
               ARGS --start 13 --seed 3
               EXPECT --scene TyreRepair --sound-count ViewDone.mp3=1 --nothing-held)
endforeach()

# Scene numbers the host can start on and the monkey can stay on.
foreach(scene 0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 20)
  wr_add_route(fingers_monkey_${scene} fingers_rest.txt 256x192
               ARGS --start ${scene} --seed ${scene} --monkey 200 --monkey-fingers 3 --monkey-stay
               EXPECT --nothing-held --exit-status 0)
endforeach()
