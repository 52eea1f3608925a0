/** Loopback ports of the host-backed front-end tests. */
export const HOST_TEST_PORTS = { update: 19410, primary: 19411, fallback: 19412, feedback: 19413, deadProxy: 19419 };
