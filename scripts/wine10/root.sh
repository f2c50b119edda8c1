# Sourced: where the Debian 13 root that holds Wine 10 lives, made once per
# machine by the set-up, outside the project.
wine10_root=${VISTREL_WINE10_ROOT:-/var/cache/vistrel/debian13-wine}
