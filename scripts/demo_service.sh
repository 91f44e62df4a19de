# Sourced by the scripts that run the programs against the demo role-lookup service.
#   start_demo_service BUILD_DIR NAME
# starts BUILD_DIR's service on its own port of 127.0.0.1, the one the programs ask by default,
# in the background and returns once it listens, with its process id in $service and its
# messages in the file $service_log. When it cannot have the port, or does not listen within
# 5 seconds, the calling script ends with a message under NAME.
start_demo_service() {
  local build="$1" name="$2"
  service_log="$(mktemp)"
  "$build/tools/zerulin-demo-service" 2>"$service_log" &
  service=$!
  for _ in $(seq 50); do
    # "listening" comes only once the port is the service's own.
    grep -q listening "$service_log" && return 0
    if ! kill -0 "$service" 2>/dev/null; then
      cat "$service_log" >&2
      echo "$name: the demo service could not start; stop whatever holds its port" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo "$name: the demo service did not start within 5 seconds" >&2
  exit 1
}
