// placeholder until the first real source arrives
